/*
 * Picks the notice text for a page's language from a fixed table, falling back to the first entry
 * when the language is not listed.
 */
#include "page_notice.hpp"

namespace brinel {
namespace {

// One row per page language, holding both notice texts.
struct Texts {
    std::string_view lang;
    std::string_view reloaded;
    std::string_view stopped_again;
};

// Slovenian first: it is the fallback.
constexpr Texts kTexts[] = {
    {"sl", "Prikaz se je nepričakovano ustavil, zato je bil znova naložen. Preverite, ali so zadnje spremembe shranjene.",
     "Prikaz se je znova nepričakovano ustavil. Zaprite Brinel in ga ponovno odprite."},
    {"en", "The view stopped unexpectedly and was loaded again. Please check that your latest changes were saved.",
     "The view stopped unexpectedly again. Please close Brinel and open it again."},
    {"hr", "Prikaz se neočekivano zaustavio pa je ponovo učitan. Provjerite jesu li posljednje izmjene sačuvane.",
     "Prikaz se ponovo neočekivano zaustavio. Zatvorite Brinel i ponovo ga otvorite."},
    {"sq", "Pamja u ndal papritur dhe u ngarkua përsëri. Ju lutemi kontrolloni nëse ndryshimet e fundit janë ruajtur.",
     "Pamja u ndal papritur përsëri. Ju lutemi mbyllni Brinel dhe hapeni përsëri."},
};

}  // namespace

std::string_view page_notice_text(PageNotice notice, std::string_view html_lang) {
    // The first row is the default when nothing matches.
    const Texts* chosen = &kTexts[0];
    for (const Texts& t : kTexts)
        if (t.lang == html_lang) chosen = &t;
    return notice == PageNotice::Reloaded ? chosen->reloaded : chosen->stopped_again;
}

}  // namespace brinel
