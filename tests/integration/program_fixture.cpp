/*
 * Builds account and sign-in JSON for the integration tests. Key order and the fixed name,
 * timezone and empty lists match what the store file is expected to hold.
 */
#include "program_fixture.h"

namespace tolvane::testing {

std::string account_json(const std::string& id, uint64_t expires_at, const std::string& locale) {
    return R"({"id":")" + id + R"(","name":"Sam","locale":")" + locale +
           R"(","timezone":"Europe/Oslo","expiresAt":)" + std::to_string(expires_at) +
           R"(,"lists":[]})";
}

std::string signed_in_args(const std::string& id, uint64_t expires_at) {
    return R"({"account":)" + account_json(id, expires_at) + "}";
}

}  // namespace tolvane::testing
