// Notices the window shows above the page, in the page's language.
#pragma once

#include <string_view>

namespace brinel {

enum class PageNotice {
    Reloaded,      // the page's process ended unexpectedly; the page was loaded again
    StoppedAgain,  // it ended again soon after; the page is left as it is
};

// `html_lang` is the page's <html lang> ("sl", "en", "hr", "sq"); anything
// else gets the Slovenian text.
std::string_view page_notice_text(PageNotice notice, std::string_view html_lang);

}  // namespace brinel
