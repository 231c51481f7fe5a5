/*
 * Exports marked symbols while the library itself is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VAMORHOTLABEL_LIBRARY)
#define HOTLABEL_EXPORT Q_DECL_EXPORT
#else
#define HOTLABEL_EXPORT Q_DECL_IMPORT
#endif
