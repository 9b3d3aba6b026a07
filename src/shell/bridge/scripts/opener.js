(function () {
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
