// Domain to ASCII: UTS #46 through ICU, with the URL Standard's flags.
#include <unicode/uidna.h>

#include <memory>
#include <mutex>

#include "support/url/url.h"

namespace tolvane {
namespace {

struct IdnaCloser {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// One converter per strictness, opened once; ICU's UIDNA is safe to share between threads.
const UIDNA* converter(bool be_strict) {
    static std::unique_ptr<UIDNA, IdnaCloser> lenient, strict;
    static std::once_flag once;
    std::call_once(once, [] {
        const uint32_t base = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                              UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;
        UErrorCode status = U_ZERO_ERROR;
        lenient.reset(uidna_openUTS46(base, &status));
        status = U_ZERO_ERROR;
        strict.reset(uidna_openUTS46(base | UIDNA_USE_STD3_RULES, &status));
    });
    return be_strict ? strict.get() : lenient.get();
}

// ICU always checks hyphens and DNS lengths; the URL Standard turns CheckHyphens off and
// VerifyDnsLength off unless strict, so those errors are not failures here.
uint32_t ignored_errors(bool be_strict) {
    uint32_t ignored =
        UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (!be_strict)
        ignored |=
            UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;
    return ignored;
}

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain, bool be_strict) {
    std::string out;
    if (!be_strict && is_ascii(domain)) {
        // The URL Standard lower-cases an ASCII domain whatever UTS #46 would say of it
        // (web compatibility: "xn--" labels that are not valid Punycode stay reachable).
        out.assign(domain);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
    } else {
        const UIDNA* idna = converter(be_strict);
        if (!idna) return error("domain_to_ascii_unavailable");
        out.resize(domain.size() * 4 + 64);
        for (int attempt = 0; attempt < 2; ++attempt) {
            UErrorCode status = U_ZERO_ERROR;
            UIDNAInfo info = UIDNA_INFO_INITIALIZER;
            const int32_t n =
                uidna_nameToASCII_UTF8(idna, domain.data(), int32_t(domain.size()), out.data(),
                                       int32_t(out.size()), &info, &status);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                out.resize(size_t(n) + 1);
                continue;
            }
            if (U_FAILURE(status)) return error("invalid domain");
            if (info.errors & ~ignored_errors(be_strict)) return error("invalid domain");
            out.resize(size_t(n));
            break;
        }
    }
    if (out.empty()) return error("invalid domain");
    return out;
}

}  // namespace tolvane
