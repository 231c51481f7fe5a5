// Filled by the library's classes.
