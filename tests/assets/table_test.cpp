/*
 * Checks the generated asset table against itself. The listed CSP hashes are recomputed from the
 * served scripts with GLib. The table's scripts and styles are counted, and each path must find
 * its own entry. Script text is searched for an analytics client. Lookups must match exactly and
 * decode into fresh buffers. The Brotli decoder is given a cut-off stream, the wrong expected
 * sizes and junk bytes.
 */
#include "assets/table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/assets.h"
#include "assets/brotli_decode.h"
#include "csp_hash.h"

namespace tolvane {
namespace {

// Scripts are recognised by their extension alone.
bool is_script(std::string_view path) {
    return path.ends_with(".js");
}

TEST(AssetTable, EveryListedHashIsTheSha256OfOneServedScript) {
    // A multiset, so two scripts with the same bytes would need two equal listed hashes.
    std::multiset<std::string> served;
    for (std::size_t i = 0; i < asset_table::kEntryCount; ++i) {
        const asset_table::Entry& e = asset_table::kEntries[i];
        if (!is_script(e.path)) continue;
        auto bytes = lookup_asset(e.path);
        ASSERT_TRUE(bytes) << e.path;
        // The hash is taken over the decoded bytes, the same bytes serve_asset returns, not over
        // the stored compressed data.
        served.insert(testing::csp_sha256_source(*bytes));
    }
    std::vector<std::string> listed = asset_csp_hashes("/desktop/index.html");
    // Order is checked here because the multiset comparison below ignores it.
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_EQ(listed.size(), served.size());
    EXPECT_EQ(std::multiset<std::string>(listed.begin(), listed.end()), served);
}

TEST(AssetTable, HoldsThePageItsScriptsAndTheMascots) {
    std::size_t scripts = 0, styles = 0;
    for (std::size_t i = 0; i < asset_table::kEntryCount; ++i) {
        std::string_view p = asset_table::kEntries[i].path;
        EXPECT_FALSE(p.starts_with("/assets/recognizer-")) << p;
        scripts += is_script(p);
        styles += p.ends_with(".css");
        // find must return this very entry, so no path can appear twice in the table.
        EXPECT_EQ(asset_table::find(p), &asset_table::kEntries[i]) << p;
    }
    // The page script, the recogniser's module it shares with the recogniser's own entry,
    // and 13 locale modules; that entry (the browser tests' and the benchmark's) is left out.
    EXPECT_EQ(scripts, 15u);
    EXPECT_EQ(styles, 1u);
    for (const char* p : {"/desktop/index.html", "/tolvane-mascot.png", "/tolvane-mascot@2x.png",
                          "/tolvane-mascot-blink.png", "/tolvane-mascot-blink@2x.png"}) {
        EXPECT_TRUE(lookup_asset(p)) << p;
    }
}

// The tests build the page without an analytics service: its client, the largest module
// there is, must then be left out rather than loaded and never started.
TEST(AssetTable, PageWithoutAnalyticsHoldsNoAnalyticsClient) {
    for (std::size_t i = 0; i < asset_table::kEntryCount; ++i) {
        std::string_view p = asset_table::kEntries[i].path;
        if (!is_script(p)) continue;
        auto bytes = lookup_asset(p);
        ASSERT_TRUE(bytes) << p;
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        EXPECT_EQ(text.find("posthog"), std::string_view::npos) << p;
    }
}

TEST(AssetTable, LookupIsExact) {
    using namespace std::string_view_literals;
    for (std::string_view p :
         {""sv, "/"sv, "desktop/index.html"sv, "/desktop/index.htm"sv, "/DESKTOP/index.html"sv,
          "/desktop/index.html/"sv, "/tolvane-mascot.png\0x"sv}) {
        EXPECT_FALSE(lookup_asset(p)) << p;
    }
}

TEST(AssetTable, DecodesFreshBuffersEachCall) {
    auto a = lookup_asset("/desktop/index.html");
    auto b = lookup_asset("/desktop/index.html");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // Different data pointers show that each call decodes into its own buffer.
    EXPECT_NE(a->data(), b->data());
}

TEST(BrotliDecode, RefusesBrokenStreams) {
    const asset_table::Entry* e = asset_table::find("/desktop/index.html");
    ASSERT_NE(e, nullptr);
    std::span<const uint8_t> whole(e->data, e->stored_size);
    EXPECT_TRUE(brotli_decode(whole, e->raw_size));
    // brotli_decode takes the expected output size and fails unless the stream ends exactly there:
    // a half stream, an expected size one byte off either way, and 64 bytes of 0xff are all
    // refused.
    EXPECT_FALSE(brotli_decode(whole.first(whole.size() / 2), e->raw_size)) << "ends early";
    EXPECT_FALSE(brotli_decode(whole, e->raw_size - 1)) << "longer than expected";
    EXPECT_FALSE(brotli_decode(whole, e->raw_size + 1)) << "shorter than expected";
    std::vector<uint8_t> garbage(64, 0xff);
    EXPECT_FALSE(brotli_decode(garbage, 10));
}

}  // namespace
}  // namespace tolvane
