// What the window does with an address the page wants to show, open or
// receive. The page lives on the app origin and never leaves it; web links
// go to the system browser, and only when the user clicked; addresses the
// page makes for its own files (blob:, data:) are saved, never shown in
// place of the app. The toolkit layer maps its decision objects onto this.
#pragma once

#include <string>
#include <string_view>

namespace brinel {

enum class NavigationKind {
    Navigation,  // the main frame or a sub-frame loads an address
    NewWindow,   // the page asks for a new window (target=_blank, window.open)
    Response,    // a response arrived; decides whether it is shown
};

struct NavigationRequest {
    NavigationKind kind = NavigationKind::Navigation;
    std::string_view uri;
    // Responses only: the response is the main frame's document.
    bool main_frame = false;
    // A click or key press of the user started it.
    bool user_gesture = false;
};

enum class NavigationDecision {
    Allow,           // load it where it was asked for
    ViewDefault,     // responses: show what the view can show, save the rest
    OpenExternally,  // hand it to the system's handler; load nothing here
    Download,        // save it through the downloads path; load nothing here
    Ignore,          // nothing happens
};

// `app_origin` is "scheme://host" without a trailing slash.
NavigationDecision decide_navigation(const NavigationRequest& request, std::string_view app_origin);

// True for the origin itself and any address under it; "brinel://localhost.x"
// or "brinel://localhostx/" are other origins.
bool is_app_uri(std::string_view uri, std::string_view app_origin);

// Case-insensitive test of the address's scheme.
bool has_scheme(std::string_view uri, std::string_view scheme);

}  // namespace brinel
