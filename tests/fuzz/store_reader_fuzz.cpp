// The capture store reader on arbitrary bytes: never crashes, and whatever it accepts is
// written, read again and written again to the same bytes. The same text read as a generic
// value and as the account argument round-trips too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/records.h"
#include "support/json/value.h"
#include "support/json/writer.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void check_store(std::string_view text) {
    using namespace tolvane::store;
    auto data = parse_store_data(text);
    if (!data) return;
    std::string first;
    write_store_data(first, *data);
    auto again = parse_store_data(first);
    if (!again) fail("written store file does not read back", again.error());
    std::string second;
    write_store_data(second, *again);
    if (first != second) fail("store file not written back identically", first);
}

void check_value(std::string_view text) {
    using namespace tolvane;
    auto value = parse_json(text);
    if (!value) return;
    const std::string first = to_json(*value);
    auto again = parse_json(first);
    if (!again) fail("written value does not read back", again.error());
    if (!json_equal(*value, *again)) fail("value changed through the writer", first);
    if (to_json(*again) != first) fail("value not written back identically", first);

    auto account = store::account_from_value(*value);
    if (!account) return;
    std::string written;
    store::write_account_json(written, *account);
    auto parsed = parse_json(written);
    if (!parsed) fail("written account does not parse", written);
    auto back = store::account_from_value(*parsed);
    if (!back || !store::accounts_equal(*account, *back)) fail("account changed", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_store(text);
    check_value(text);
    return 0;
}
