#include "navigation_policy.hpp"

namespace brinel {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Addresses the system browser or mail program should open.
bool is_web_link(std::string_view uri) {
    return has_scheme(uri, "http") || has_scheme(uri, "https") || has_scheme(uri, "mailto");
}

// Addresses the page makes for its own content (downloads, printed documents).
bool is_page_made(std::string_view uri) { return has_scheme(uri, "blob") || has_scheme(uri, "data"); }

}  // namespace

bool has_scheme(std::string_view uri, std::string_view scheme) {
    if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (lower(uri[i]) != lower(scheme[i])) return false;
    return true;
}

bool is_app_uri(std::string_view uri, std::string_view app_origin) {
    if (app_origin.empty() || uri.substr(0, app_origin.size()) != app_origin) return false;
    if (uri.size() == app_origin.size()) return true;
    const char next = uri[app_origin.size()];
    return next == '/' || next == '?' || next == '#';
}

NavigationDecision decide_navigation(const NavigationRequest& r, std::string_view app_origin) {
    switch (r.kind) {
    case NavigationKind::Response:
        // Sub-frames show what they were allowed to load; the main frame
        // shows only the app's own pages.
        if (!r.main_frame || is_app_uri(r.uri, app_origin)) return NavigationDecision::ViewDefault;
        return is_page_made(r.uri) ? NavigationDecision::Download : NavigationDecision::Ignore;

    case NavigationKind::NewWindow:
        // The window never opens a second one.
        if (is_web_link(r.uri)) return r.user_gesture ? NavigationDecision::OpenExternally : NavigationDecision::Ignore;
        return is_page_made(r.uri) ? NavigationDecision::Download : NavigationDecision::Ignore;

    case NavigationKind::Navigation:
        // The decision does not tell the main frame from a sub-frame. blob:,
        // data: and about: are what the page's own frames and downloads use;
        // the response decision and the commit check keep them out of the
        // main frame.
        if (is_app_uri(r.uri, app_origin) || is_page_made(r.uri) || has_scheme(r.uri, "about"))
            return NavigationDecision::Allow;
        if (is_web_link(r.uri) && r.user_gesture) return NavigationDecision::OpenExternally;
        return NavigationDecision::Ignore;
    }
    return NavigationDecision::Ignore;
}

}  // namespace brinel
