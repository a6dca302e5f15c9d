/*
 * Connects one web view to the Bridge. A document-start user script in the app origin's top frame
 * exposes a frozen invoke function, which posts {key, id, op, args} as text to a reply-capable
 * message handler. on_message hands that text to Bridge::dispatch. Replies and events go back to
 * the UI thread through Application::post_to_main, and PendingReply settles each call only once. A
 * shared PageState holds the view pointer and a count of committed documents, so events never
 * reach a later page or a destroyed view.
 */
#include "gtk/bridge_glue.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "gtk/application.hpp"

namespace brinel::gtk {
namespace {

// Page-side half of the bridge. @KEY@ is replaced by the run's key as a JSON
// string. Everything the calls rely on is captured here, before any page
// script runs, so later changes to globals or prototypes cannot reach the key.
constexpr const char* kPageScript = R"JS((function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.@HANDLER@;
  if (!channel || window.@GLOBAL@) return;
  var KEY = @KEY@;
  var post = channel.postMessage.bind(channel);
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var create = Object.create;
  var define = Object.defineProperty;
  var freeze = Object.freeze;
  var ErrorCtor = Error;
  var StringCtor = String;
  var reject = Promise.reject.bind(Promise);
  var listeners = create(null);
  var nextId = 0;

  function invoke(op, args, onEvent) {
    var id = ++nextId;
    // A prototype-less record, so that no inherited toJSON sees the key.
    var message = create(null);
    message.key = KEY;
    message.id = id;
    message.op = StringCtor(op);
    message.args = args === undefined || args === null ? create(null) : args;
    var text;
    try {
      text = stringify(message);
    } catch (e) {
      return reject(new ErrorCtor('bridge: arguments are not serialisable'));
    }
    if (typeof onEvent === 'function') listeners[id] = onEvent;
    return post(text).then(function (reply) {
      delete listeners[id];
      return parse(reply);
    }, function (failure) {
      delete listeners[id];
      var why = failure && failure.message !== undefined ? failure.message : failure;
      throw new ErrorCtor(StringCtor(why));
    });
  }

  function deliver(key, id, event) {
    if (key !== KEY) return;
    var listener = listeners[id];
    if (!listener) return;
    try {
      listener(event);
    } catch (e) {
      console.error(e);
    }
  }

  var bridge = create(null);
  define(bridge, 'invoke', { value: invoke, enumerable: true });
  define(bridge, '__deliver', { value: deliver });
  define(window, '@GLOBAL@', { value: freeze(bridge) });
})();
)JS";

// Resumes the search after the inserted text, so a replacement that contains the pattern is not
// scanned again.
std::string replace_all(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The web view as seen by the handler; the view pointer is cleared when the
// view goes, and `document` counts committed documents so that events of a
// call never reach a later page.
struct PageState {
    // Shared with queued event tasks. Once the view is gone this is null, and those tasks do
    // nothing.
    WebKitWebView* view = nullptr;
    // Goes up by one on each WEBKIT_LOAD_COMMITTED. An emitter keeps the value from call time and
    // drops its events once the two differ.
    unsigned document = 0;
};

struct Glue {
    const Bridge* bridge;
    std::string origin;
    std::shared_ptr<PageState> page;
    WebKitUserContentManager* manager;  // owned reference
};

// One outstanding call: answers exactly once, on the UI thread.
class PendingReply {
public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)),
          context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~PendingReply() {
        // If every copy is dropped without an answer, the page's promise is still settled, as a
        // rejection.
        if (!answered_) webkit_script_message_reply_return_error_message(reply_, "bridge: no answer");
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void answer(bool ok, const nlohmann::json& value) {
        if (answered_) return;
        answered_ = true;
        if (ok) {
            // The result is sent as compact, ASCII-escaped JSON text, with invalid UTF-8 replaced
            // instead of throwing. invoke runs JSON.parse on it.
            const std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
            JSCValue* result = jsc_value_new_string(context_, text.c_str());
            webkit_script_message_reply_return_value(reply_, result);
            g_object_unref(result);
        } else {
            // A string reason is passed through unchanged. Any other value is sent as its JSON
            // text, e.g. {"code":1}.
            const std::string text =
                value.is_string() ? value.get<std::string>()
                                  : value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
            webkit_script_message_reply_return_error_message(reply_, text.c_str());
        }
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
    bool answered_ = false;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    const Glue& glue = *static_cast<Glue*>(data);
    // Released on the UI thread, whichever thread drops the last copy.
    std::shared_ptr<PendingReply> pending(
        new PendingReply(reply, jsc_value_get_context(value)),
        [](PendingReply* p) { Application::post_to_main([p] { delete p; }); });

    std::string text;
    if (jsc_value_is_string(value)) {
        char* s = jsc_value_to_string(value);
        text = s;
        g_free(s);
    }
    const std::string origin =
        glue.page->view ? origin_of(webkit_web_view_get_uri(glue.page->view)) : std::string();
    // Only the top frame's script knows the key (see the header), so a call
    // that passes the key check came from the top frame.
    const Bridge::Caller caller{origin, true};

    // The id is read only to tag this call's events. It stays null unless the message has a
    // numeric or string id.
    nlohmann::json id = nullptr;
    {
        const auto msg = nlohmann::json::parse(text, nullptr, false);
        if (msg.is_object() && msg.contains("id") && (msg["id"].is_number() || msg["id"].is_string()))
            id = msg["id"];
    }

    Bridge::Reply answer = [pending](bool ok, const nlohmann::json& result) {
        Application::post_to_main([pending, ok, result] { pending->answer(ok, result); });
    };
    // The emitter keeps the document count from call time and the key, and sends each event by
    // evaluating a script in the view.
    Bridge::Emit emit = [page = glue.page, document = glue.page->document, key = glue.bridge->key(),
                         id](const nlohmann::json& event) {
        Application::post_to_main([page, document, key, id, event] {
            if (!page->view || page->document != document) return;
            const auto lit = [](const nlohmann::json& j) {
                return j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
            };
            // Key, id and event are inserted as JSON literals, which are valid JavaScript. For
            // example, key "ab", id 3 and {"p":50} give __deliver("ab",3,{"p":50}).
            const std::string script = std::string("window.") + kBridgeGlobal + " && window." +
                                       kBridgeGlobal + ".__deliver(" + lit(key) + "," + lit(id) +
                                       "," + lit(event) + ");";
            webkit_web_view_evaluate_javascript(page->view, script.c_str(), -1, nullptr, nullptr,
                                                nullptr, nullptr, nullptr);
        });
    };
    glue.bridge->dispatch(caller, text, answer, emit);
    return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) ++static_cast<Glue*>(data)->page->document;
}

}  // namespace

std::string origin_of(const char* uri) {
    if (!uri) return {};
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return {};
    std::string origin;
    const char* host = g_uri_get_host(parsed);
    if (host && *host) {
        origin = std::string(g_uri_get_scheme(parsed)) + "://" + host;
        if (g_uri_get_port(parsed) > 0) origin += ":" + std::to_string(g_uri_get_port(parsed));
    }
    g_uri_unref(parsed);
    return origin;
}

void install_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const Bridge& bridge,
                    const std::string& origin) {
    auto* glue = new Glue{&bridge, origin, std::make_shared<PageState>(),
                          WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))};
    glue->page->view = view;

    std::string source = kPageScript;
    source = replace_all(source, "@HANDLER@", kBridgeHandlerName);
    source = replace_all(source, "@GLOBAL@", kBridgeGlobal);
    // The key is inserted as a JSON string literal, so its quotes and escapes are valid inside the
    // script.
    source = replace_all(source, "@KEY@", nlohmann::json(bridge.key()).dump());
    // This allow-list pattern limits injection to pages of the app origin.
    const std::string allowed = origin + "/*";
    const char* allow_list[] = {allowed.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);

    const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), glue);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager, kBridgeHandlerName, nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), glue);

    // When the view releases this data, the shared view pointer is cleared so that queued events
    // stop. The manager's handlers for this Glue are disconnected, and its manager reference is
    // dropped.
    g_object_set_data_full(G_OBJECT(view), "brinel-bridge-glue", glue, [](gpointer p) {
        auto* g = static_cast<Glue*>(p);
        g->page->view = nullptr;
        g_signal_handlers_disconnect_by_data(g->manager, g);
        g_object_unref(g->manager);
        delete g;
    });
}

}  // namespace brinel::gtk
