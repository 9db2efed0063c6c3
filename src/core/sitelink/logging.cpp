/*
 * Defines the Qt logging category that filter rules address as ryvo.sitelink.
 */
#include "sitelink/logging.h"

Q_LOGGING_CATEGORY(lcSiteLink, "ryvo.sitelink")
