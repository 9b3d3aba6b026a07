/*
 * Builds a served HTML page's Content-Security-Policy: the policy text is split into directives,
 * each nonce placeholder in the page is overwritten with a fresh random number (all script markers
 * first, then style markers), and those numbers and the given hashes are appended to "script-src"
 * and "style-src" before the directives are joined again. The page is edited in place, so the
 * returned header matches only that edited page. For example "default-src 'none'" with one script
 * marker, nonce 42 and hash "sha256-x" gives "default-src 'none'; script-src 'self' 'nonce-42'
 * 'sha256-x'".
 */
#include "assets/csp_nonces.h"

#include <sys/random.h>

#include <cstdio>
#include <cstdlib>

namespace tolvane {
namespace {

struct Directive {
    std::string name;
    std::vector<std::string> sources;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Empty segments such as ";;" are dropped, a directive keeps its name even with no sources, and
// any run of blanks comes out as one space.
std::vector<Directive> parse_policy(std::string_view policy) {
    std::vector<Directive> out;
    while (!policy.empty()) {
        std::size_t end = policy.find(';');
        std::vector<std::string> words = split_blanks(policy.substr(0, end));
        if (!words.empty()) {
            Directive d{words.front(), {words.begin() + 1, words.end()}};
            out.push_back(std::move(d));
        }
        if (end == std::string_view::npos) break;
        policy.remove_prefix(end + 1);
    }
    return out;
}

// Each occurrence becomes its own fresh number.
std::vector<uint64_t> replace_placeholders(std::string& page, std::string_view marker,
                                           const std::function<uint64_t()>& random_u64) {
    std::vector<uint64_t> nonces;
    std::size_t at = 0;
    while ((at = page.find(marker, at)) != std::string::npos) {
        uint64_t n = random_u64();
        std::string text = std::to_string(n);
        page.replace(at, marker.size(), text);
        // Resuming after the inserted digits keeps them from being searched again; digits alone
        // can never form a marker.
        at += text.size();
        nonces.push_back(n);
    }
    return nonces;
}

void extend(std::vector<Directive>& policy, std::string_view name,
            const std::vector<uint64_t>& nonces, const std::vector<std::string>& hashes) {
    // With nothing to add the directive is left as it was, so no 'self' is inserted and no missing
    // directive is created.
    if (nonces.empty() && hashes.empty()) return;
    Directive* target = nullptr;
    // Names compare case-sensitively, and when a name repeats, the last occurrence is the one
    // extended.
    for (Directive& d : policy) {
        if (d.name == name) target = &d;
    }
    if (!target) {
        policy.push_back(Directive{std::string(name), {}});
        target = &policy.back();
    }
    bool has_self = false;
    for (const std::string& s : target->sources) has_self = has_self || s == "'self'";
    if (!has_self) target->sources.insert(target->sources.begin(), "'self'");
    for (uint64_t n : nonces) target->sources.push_back("'nonce-" + std::to_string(n) + "'");
    for (const std::string& h : hashes) target->sources.push_back("'" + h + "'");
}

}  // namespace

std::string apply_csp_nonces(std::string_view policy, std::string& page, const CspSources& sources,
                             const std::function<uint64_t()>& random_u64) {
    std::vector<Directive> directives = parse_policy(policy);
    std::vector<uint64_t> script_nonces =
        replace_placeholders(page, kScriptNoncePlaceholder, random_u64);
    std::vector<uint64_t> style_nonces =
        replace_placeholders(page, kStyleNoncePlaceholder, random_u64);
    extend(directives, "script-src", script_nonces, sources.script_hashes);
    extend(directives, "style-src", style_nonces, sources.style_hashes);

    std::string out;
    for (const Directive& d : directives) {
        if (!out.empty()) out += "; ";
        out += d.name;
        for (const std::string& s : d.sources) {
            out += ' ';
            out += s;
        }
    }
    return out;
}

uint64_t random_nonce() {
    uint64_t n = 0;
    // A short read counts as failure too, so a nonce is never built from partly filled bytes.
    if (getrandom(&n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) {
        std::fprintf(stderr, "failed to get random bytes\n");
        std::abort();
    }
    return n;
}

}  // namespace tolvane
