#include "shell/bridge/page_scripts.h"

namespace tolvane::shell {

const char* const kBridgeScript = R"JS((function () {
  if (window.__TOLVANE_BRIDGE__) return;
  var key = __TOLVANE_KEY__;
  var label = __TOLVANE_LABEL__;
  var handlerName = __TOLVANE_HANDLER__;
  var listeners = new Map();
  var nextId = 1;

  function channel() {
    var handlers = window.webkit && window.webkit.messageHandlers;
    return handlers ? handlers[handlerName] : undefined;
  }

  function invoke(cmd, args) {
    var target = channel();
    if (!target) return Promise.reject('the command bridge is not available');
    var message = { key: key, cmd: String(cmd) };
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      var view = args instanceof ArrayBuffer ? new Uint8Array(args)
          : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
      message.bytes = Array.from(view);
    } else {
      message.args = args === undefined ? {} : args;
    }
    var text;
    try {
      text = JSON.stringify(message);
    } catch (e) {
      return Promise.reject(String(e));
    }
    return Promise.resolve(target.postMessage(text)).then(function (reply) {
      var answer = typeof reply === 'string' ? JSON.parse(reply) : reply;
      if (answer && answer.ok === true) return answer.value;
      throw answer && typeof answer.error === 'string' ? answer.error : 'no answer';
    });
  }

  function deliver(message) {
    listeners.forEach(function (entry) {
      if (entry.event !== message.event) return;
      try {
        entry.handler({ event: message.event, payload: message.payload });
      } catch (e) {
        setTimeout(function () { throw e; });
      }
    });
  }

  function listen(event, handler) {
    var id = nextId++;
    event = String(event);
    listeners.set(id, { event: event, handler: handler });
    return invoke('plugin:event|listen', { event: event, handler: id }).then(function () {
      return function unlisten() {
        if (!listeners.delete(id)) return Promise.resolve();
        return invoke('plugin:event|unlisten', { event: event, eventId: id });
      };
    }, function (e) {
      listeners.delete(id);
      throw e;
    });
  }

  Object.defineProperty(window, '__TOLVANE_BRIDGE__', {
    value: Object.freeze({ label: label, invoke: invoke, listen: listen, __deliver: deliver }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
)JS";

const char* const kNotificationScript = R"JS((function () {
  var bridge = window.__TOLVANE_BRIDGE__;
  if (!bridge) return;
  var windows = __TEMPLATE_windows__;
  var permission = 'default';

  function stateOf(granted) {
    return granted === true ? 'granted' : granted === false ? 'denied' : 'default';
  }

  function Notification(title, options) {
    if (!(this instanceof Notification)) {
      throw new TypeError("Failed to construct 'Notification': Please use the 'new' operator.");
    }
    var opts = Object.assign({}, options || {});
    opts.title = String(title);
    // The other system shows only icons given as file paths.
    if (windows && opts.icon && !/^[a-zA-Z]:\\/.test(opts.icon)) delete opts.icon;
    this.title = opts.title;
    this.body = opts.body;
    this.icon = opts.icon;
    bridge.invoke('plugin:notification|notify', { options: opts }).catch(function () {});
  }
  Notification.prototype.close = function () {};
  Notification.requestPermission = function (callback) {
    return bridge.invoke('plugin:notification|request_permission').then(function (state) {
      permission = state;
      if (typeof callback === 'function') callback(state);
      return state;
    });
  };
  Object.defineProperty(Notification, 'permission', {
    enumerable: true,
    get: function () { return permission; }
  });

  bridge.invoke('plugin:notification|is_permission_granted').then(function (granted) {
    permission = stateOf(granted);
  }, function () {});

  Object.defineProperty(window, 'Notification', {
    value: Notification,
    writable: true,
    configurable: true,
    enumerable: false
  });
})();
)JS";

const char* const kOpenerScript = R"JS((function () {
  var bridge = window.__TOLVANE_BRIDGE__;
  if (!bridge) return;
  var schemes = ['http:', 'https:', 'mailto:', 'tel:'];

  function linkOf(event) {
    var path = event.composedPath ? event.composedPath() : [event.target];
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && node.tagName && node.tagName.toUpperCase() === 'A' && node.href) return node;
    }
    return null;
  }

  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = linkOf(event);
    if (!link) return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    var url;
    try {
      url = new URL(link.href, window.location.href);
    } catch (e) {
      return;
    }
    if (schemes.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    bridge.invoke('plugin:opener|open_url', { url: url.href }).catch(function () {});
  });
})();
)JS";

}  // namespace tolvane::shell
