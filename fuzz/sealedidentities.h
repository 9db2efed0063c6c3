#pragma once

namespace ryvo::fuzz {

// Two fixed identities for the sealed payload target, so that its seeds are payloads one really
// sealed to the other and the fuzzer starts from inside the envelope.
extern const char *const kSealedSenderPem;
extern const char *const kSealedRecipientPem;

} // namespace ryvo::fuzz
