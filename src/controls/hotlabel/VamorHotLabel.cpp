// Filled by the control's own code.
