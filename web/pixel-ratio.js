// The page's pixel ratio as the game sees it (linked with --js-library, in place of emscripten's own):
// the device's, at most 2. SDL sizes the canvas's backing store by it, so a phone at 3 shades 4 pixels
// per CSS pixel, not 9: most of the sharpness at under half the fill cost, which a phone's GPU (or a
// software WebGL) pays for every pixel of every frame.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
