// Decided once when the script loads.
export const IS_MAC =
  typeof navigator !== "undefined" && navigator.platform.toLowerCase().includes("mac");

/** Room around the card for its shadow on macOS's transparent window. */
export const EDGE = IS_MAC ? 24 : 0;

export function markNativeEdge(): void {
  if (EDGE === 0) document.documentElement.classList.add("desktop-capture-native-edge");
}
