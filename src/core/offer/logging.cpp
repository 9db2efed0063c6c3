/*
 * Gives the offer code one log category, filterable by name.
 */
#include "offer/logging.h"

Q_LOGGING_CATEGORY(lcOffer, "ryvo.offer")
