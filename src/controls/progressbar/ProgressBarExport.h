/*
 * Exports the marked symbols while the library is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VAMORRESEARCHPROGRESSBAR_LIBRARY)
#define PROGRESSBAR_EXPORT Q_DECL_EXPORT
#else
#define PROGRESSBAR_EXPORT Q_DECL_IMPORT
#endif
