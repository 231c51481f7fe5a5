/*
 * Exports the panel's class while its library is built, otherwise imports it.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VAMORRESEARCHBUBBLEFRAME_LIBRARY)
#define BUBBLEFRAME_EXPORT Q_DECL_EXPORT
#else
#define BUBBLEFRAME_EXPORT Q_DECL_IMPORT
#endif
