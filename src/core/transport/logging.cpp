/*
 * Defines the logging category that the transport code's debug output uses.
 */
#include "transport/logging.h"

Q_LOGGING_CATEGORY(lcTransport, "ryvo.transport")
