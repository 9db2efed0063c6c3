/*
 * Defines the logging category for warnings such as an unreadable key.
 */
#include "security/logging.h"

Q_LOGGING_CATEGORY(lcSecurity, "ryvo.security")
