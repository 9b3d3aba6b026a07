(function () {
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
