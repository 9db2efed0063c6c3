/*
 * Defines the log category for download messages, which lets them be filtered as "ryvo.download".
 */
#include "download/logging.h"

Q_LOGGING_CATEGORY(lcDownload, "ryvo.download")
