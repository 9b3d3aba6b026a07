(function () {
  if (window.__TOLVANE_BRIDGE__) return;
  // Everything the bridge uses is taken now, before any page script runs: a page that later
  // replaces a global, a method or a prototype member changes nothing here. The key goes
  // only into a text joined from plain strings, which no page code can observe.
  var key = __TOLVANE_KEY__;
  var label = __TOLVANE_LABEL__;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[__TOLVANE_HANDLER__];
  var post = channel ? channel.postMessage.bind(channel) : null;
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var toText = String;
  var PromiseOf = Promise;
  var then = Promise.prototype.then;
  var ArrayBufferOf = ArrayBuffer;
  var isView = ArrayBuffer.isView;
  var Bytes = Uint8Array;
  var later = setTimeout;
  var hasOwn = Object.prototype.hasOwnProperty;
  var listeners = Object.create(null);
  var nextId = 1;
  // Replies that came with the event being delivered, by command; each is taken once.
  var answered = null;

  function reason(e) {
    try {
      return toText(e);
    } catch (_) {
      return 'the call could not be sent';
    }
  }

  function settled(value) {
    return new PromiseOf(function (resolve) { resolve(value); });
  }

  function failed(why) {
    return new PromiseOf(function (resolve, reject) { reject(why); });
  }

  // The text of one call: key, command and arguments apart (see the bridge's message.h).
  function messageText(cmd, args) {
    var name = toText(cmd);
    var payload;
    if (args instanceof ArrayBufferOf || isView(args)) {
      var view = args instanceof ArrayBufferOf ? new Bytes(args)
          : new Bytes(args.buffer, args.byteOffset, args.byteLength);
      payload = 'b[';
      for (var i = 0; i < view.length; i++) payload += (i ? ',' : '') + view[i];
      payload += ']';
    } else {
      var json = stringify(args === undefined ? {} : args);
      payload = 'a' + (typeof json === 'string' ? json : '');
    }
    return key + '\n' + name + '\n' + payload;
  }

  function settle(reply, resolve, reject) {
    try {
      var answer = typeof reply === 'string' ? parse(reply) : reply;
      if (answer && answer.ok === true) return resolve(answer.value);
      reject(answer && typeof answer.error === 'string' ? answer.error : 'no answer');
    } catch (e) {
      reject(reason(e));
    }
  }

  // The reply that came with the event for a call without arguments, or undefined.
  function answeredReply(text) {
    if (answered === null) return undefined;
    var at = text.indexOf('\n') + 1;
    var end = text.lastIndexOf('\n');
    if (text.slice(end + 1) !== 'a{}') return undefined;
    var name = text.slice(at, end);
    if (!apply(hasOwn, answered, [name])) return undefined;
    var reply = answered[name];
    delete answered[name];
    return reply;
  }

  function invoke(cmd, args) {
    if (!post) return failed('the command bridge is not available');
    return new PromiseOf(function (resolve, reject) {
      try {
        var text = messageText(cmd, args);
        var ready = answeredReply(text);
        if (typeof ready === 'string') return settle(ready, resolve, reject);
        apply(then, post(text), [function (reply) {
          settle(reply, resolve, reject);
        }, function (e) {
          reject(reason(e));
        }]);
      } catch (e) {
        reject(reason(e));
      }
    });
  }

  function deliver(message) {
    var answers = message.answers;
    answered = answers && typeof answers === 'object' ? answers : null;
    try {
      for (var id in listeners) {
        var entry = listeners[id];
        if (entry.event !== message.event) continue;
        try {
          entry.handler({ event: message.event, payload: message.payload });
        } catch (e) {
          later(function () { throw e; });
        }
      }
    } finally {
      answered = null;
    }
  }

  function listen(event, handler) {
    var id = nextId++;
    try {
      event = toText(event);
    } catch (e) {
      return failed(reason(e));
    }
    listeners[id] = { event: event, handler: handler };
    return apply(then, invoke('plugin:event|listen', { event: event, handler: id }), [
      function () {
        return function unlisten() {
          if (!(id in listeners)) return settled(undefined);
          delete listeners[id];
          return invoke('plugin:event|unlisten', { event: event, eventId: id });
        };
      },
      function (e) {
        delete listeners[id];
        throw e;
      }]);
  }

  Object.defineProperty(window, '__TOLVANE_BRIDGE__', {
    value: Object.freeze({ label: label, invoke: invoke, listen: listen, __deliver: deliver }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
