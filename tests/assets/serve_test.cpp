/*
 * Tests serve_asset and apply_csp_nonces. The page is served with the given policy, and its script
 * hashes are added to script-src. Requested paths go through a few spellings before a miss gives a
 * 500 that names the last path tried. Media types come from the extension or the content, and only
 * the page carries a policy. Nonce placeholders in a page are replaced by numbers from the random
 * source, and the same nonces and hashes are added to the matching directives.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/assets.h"
#include "assets/csp_nonces.h"

namespace tolvane {
namespace {

// The policy passed with every request; for the page, only script-src should change, and every
// other directive should come back unchanged.
constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self' https://*.analytics.example; style-src 'self' "
    "'unsafe-inline'; img-src 'self' data:; connect-src ipc: http://ipc.localhost "
    "https://*.analytics.example; worker-src 'self' blob:; object-src 'none'; base-uri 'self'";

// Copies the body bytes into a string so the page text can be searched.
std::string text(const std::vector<uint8_t>& body) {
    return {body.begin(), body.end()};
}

TEST(ServeAsset, ServesThePageWithItsPolicy) {
    AssetResponse r = serve_asset("/desktop/index.html", kPolicy);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.media_type, "text/html");
    EXPECT_EQ(r.error, "");
    EXPECT_NE(text(r.body).find("<div id=\"root\"></div>"), std::string::npos);
    std::string hashes;
    // Builds the expected insertion: each listed hash in single quotes after a space, in the order
    // asset_csp_hashes returns them, placed after the existing script-src sources.
    for (const std::string& h : asset_csp_hashes("/desktop/index.html")) hashes += " '" + h + "'";
    ASSERT_TRUE(r.csp);
    EXPECT_EQ(*r.csp,
              "default-src 'self'; script-src 'self' https://*.analytics.example" + hashes +
                  "; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src ipc: "
                  "http://ipc.localhost https://*.analytics.example; worker-src 'self' blob:; "
                  "object-src 'none'; base-uri 'self'");
}

TEST(ServeAsset, FallsBackAndDropsOneTrailingSlash) {
    struct Case {
        const char* request;
        const char* media;
    };
    // Each spelling must still reach a text/html asset with a policy: a trailing slash, the
    // directory alone with or without a slash, no extension, or no leading slash.
    for (const Case& c : {Case{"/desktop/index.html/", "text/html"}, Case{"/desktop", "text/html"},
                          Case{"/desktop/", "text/html"}, Case{"/desktop/index", "text/html"},
                          Case{"desktop/index.html", "text/html"}}) {
        AssetResponse r = serve_asset(c.request, kPolicy);
        EXPECT_EQ(r.status, 200) << c.request;
        EXPECT_EQ(r.media_type, c.media) << c.request;
        EXPECT_TRUE(r.csp) << c.request;
    }
}

TEST(ServeAsset, MissingPathsAre500WithTheirName) {
    // The table has no root index.html, so even the last fallback finds nothing.
    struct Case {
        const char* request;
        const char* error;
    };
    // "" and "/" both report index.html, and "/assets/" reports "/assets" with its slash dropped,
    // so the message shows the name that was looked up last.
    for (const Case& c :
         {Case{"/nope.js", "asset not found: /nope.js"}, Case{"", "asset not found: index.html"},
          Case{"/", "asset not found: index.html"}, Case{"/assets/", "asset not found: /assets"}}) {
        AssetResponse r = serve_asset(c.request, kPolicy);
        EXPECT_EQ(r.status, 500) << c.request;
        // A failure carries no body and no policy, only the status and the error text.
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.csp);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ServeAsset, MediaTypesByExtensionOrContent) {
    std::vector<std::string> paths;
    std::string page = text(serve_asset("/desktop/index.html", kPolicy).body);
    // Returns the double-quoted value that follows the first match of before after the first match
    // of tag, so the test reads the real hashed file names from the page itself.
    auto attr = [&](std::string_view tag, std::string_view before) {
        std::size_t at = page.find(tag);
        EXPECT_NE(at, std::string::npos) << tag;
        at = page.find(before, at);
        EXPECT_NE(at, std::string::npos) << before;
        at += before.size();
        return page.substr(at, page.find('"', at) - at);
    };
    std::string script = attr("<script", "src=\"");
    // The page also preloads the recogniser's module; the style sheet is the other link.
    std::string style = attr("rel=\"stylesheet\"", "href=\"");
    struct Case {
        std::string path;
        const char* media;
    };
    // Scripts, the style sheet and the images all come back with csp unset; only the page gets a
    // policy.
    for (const Case& c :
         {Case{script, "text/javascript"}, Case{style, "text/css"},
          Case{"/tolvane-mascot.png", "image/png"}, Case{"/tolvane-mascot@2x.png", "image/png"},
          Case{"/tolvane-mascot-blink.png", "image/png"},
          Case{"/tolvane-mascot-blink@2x.png", "image/png"}}) {
        AssetResponse r = serve_asset(c.path, kPolicy);
        EXPECT_EQ(r.status, 200) << c.path;
        EXPECT_EQ(r.media_type, c.media) << c.path;
        EXPECT_FALSE(r.csp) << c.path;
        EXPECT_FALSE(r.body.empty());
    }
    // Stored compressed, served as the PNG itself.
    std::vector<uint8_t> png = serve_asset("/tolvane-mascot.png", kPolicy).body;
    // Checks the first four bytes of the PNG signature, which shows the body is decompressed and
    // not the stored form.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

// A fixed sequence: the static counter starts at 41, so the calls return 42, 43, 44 and so on
// across the whole process.
uint64_t counting_random() {
    static uint64_t next = 41;
    return ++next;
}

TEST(ApplyCspNonces, AddsSelfNoncesAndHashes) {
    struct Case {
        std::string policy;
        std::string page;
        CspSources sources;
        std::string want_policy;
        std::string want_page;
    };
    // The placeholders are kept as strings so the cases can splice them into the pages.
    const std::string sn(kScriptNoncePlaceholder), st(kStyleNoncePlaceholder);
    // Case 1: no sources and 'self' already present, so nothing changes. Case 2: 'self' goes first
    // in script-src and the hashes go last. Case 3: with no script-src, one is added after
    // default-src. Case 4: extra spaces and the empty directive are tidied, and the placeholders
    // are numbered in page order (42 and 43 for scripts, then 44 for the style). Only case 4 draws
    // numbers, because the other pages are empty.
    std::vector<Case> cases = {
        {"script-src 'self'", "", {}, "script-src 'self'", ""},
        {"default-src 'self'; script-src https://x.example",
         "",
         {{"sha256-A", "sha256-B"}, {}},
         "default-src 'self'; script-src 'self' https://x.example 'sha256-A' 'sha256-B'",
         ""},
        {"default-src 'self'",
         "",
         {{"sha256-A"}, {}},
         "default-src 'self'; script-src 'self' 'sha256-A'",
         ""},
        {"  script-src  'self' ;; style-src 'unsafe-inline' ",
         "<s n=" + sn + "><s n=" + sn + "><t n=" + st + ">",
         {{"sha256-A"}, {"sha256-S"}},
         "script-src 'self' 'nonce-42' 'nonce-43' 'sha256-A'; style-src 'self' 'unsafe-inline' "
         "'nonce-44' 'sha256-S'",
         "<s n=42><s n=43><t n=44>"},
    };
    for (Case& c : cases) {
        // A copy is needed because apply_csp_nonces rewrites the page it is given.
        std::string page = c.page;
        EXPECT_EQ(apply_csp_nonces(c.policy, page, c.sources, counting_random), c.want_policy)
            << c.policy;
        EXPECT_EQ(page, c.want_page);
    }
}

}  // namespace
}  // namespace tolvane
