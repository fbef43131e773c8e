// The page around the game: the loading bar, the message where the game cannot run, the sound
// (started by the player's first touch), the offline copy, and window.plinkwell, a read-only view
// of the game for tests and curious players.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const statusText = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  function fail(text) {
    loading.classList.add('hidden');
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').style.display = 'flex';
    canvas.classList.add('hidden');
  }

  function hasWebGl2() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGL2RenderingContext && probe.getContext('webgl2'));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly. Please open the game in a current browser.');
    return;
  }
  if (!hasWebGl2()) {
    fail('This browser or device offers no WebGL2, which the game needs to draw. ' +
         'Please open the game in a current browser, with hardware acceleration on.');
    return;
  }

  // The sound: the game mixes, the page's audio graph pulls a buffer at a time. Browsers start
  // a page's sound only on a touch, click or key, so the graph is made on the first of them.
  const sound = { context: null, node: null, framesRendered: 0, peak: 0 };
  const BufferFrames = 2048;

  function startSound() {
    if (!Module.calledRun || !Module._plinkwell_audio_render) {
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) {
      return;
    }
    if (!sound.context) {
      try {
        sound.context = new AudioContextClass({ latencyHint: 'interactive' });
      } catch (e) {
        return;
      }
      Module._plinkwell_audio_open(sound.context.sampleRate | 0);
      sound.node = sound.context.createScriptProcessor(BufferFrames, 0, 2);
      sound.node.onaudioprocess = function (event) {
        const output = event.outputBuffer;
        const left = output.getChannelData(0);
        const right = output.getChannelData(1);
        const frames = output.length;
        const pointer = Module._plinkwell_audio_render(frames);
        if (!pointer) {
          left.fill(0);
          right.fill(0);
          return;
        }
        const mix = Module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + 2 * frames);
        let peak = 0;
        for (let i = 0; i < frames; ++i) {
          left[i] = mix[2 * i];
          right[i] = mix[2 * i + 1];
          peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        sound.framesRendered += frames;
        sound.peak = Math.max(sound.peak * 0.9, peak);
      };
      sound.node.connect(sound.context.destination);
    }
    if (sound.context.state !== 'running' && document.visibilityState === 'visible') {
      sound.context.resume().catch(function () {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    window.addEventListener(type, startSound, { capture: true, passive: true });
  }
  // A hidden page is silent and spends nothing on sound; the game pauses its music as well.
  document.addEventListener('visibilitychange', function () {
    if (!sound.context) {
      return;
    }
    if (document.visibilityState === 'hidden') {
      sound.context.suspend().catch(function () {});
    } else {
      sound.context.resume().catch(function () {});
    }
  });

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (progress) {
        const share = Math.min(1, Number(progress[1]) / Math.max(1, Number(progress[2])));
        barFill.style.width = (share * 100).toFixed(1) + '%';
        statusText.textContent = 'Loading… ' + Math.round(share * 100) + '%';
      } else if (text) {
        statusText.textContent = 'Starting…';
      }
    },
    plinkwellReady: function () {
      barFill.style.width = '100%';
      loading.classList.add('hidden');
      document.body.dataset.ready = 'true';
      canvas.focus();
    },
    plinkwellFail: function (text) {
      fail('The game cannot start: ' + text + '.');
    },
    onAbort: function (what) {
      fail('The game stopped unexpectedly (' + what + '). Reloading the page starts it again.');
    },
  };

  function readJson(name) {
    if (!Module.calledRun || !Module['_' + name]) {
      return null;
    }
    return Module.UTF8ToString(Module['_' + name]());
  }

  // Read-only: nothing here changes the game.
  window.plinkwell = Object.freeze({
    // The game's state as one JSON line, the same as the script runner's dump.
    dump: function () { return readJson('plinkwell_dump'); },
    // The canvas, the game's view inside it and the safe areas, in drawable pixels.
    view: function () { const text = readJson('plinkwell_view'); return text && JSON.parse(text); },
    audio: function () {
      return {
        state: sound.context ? sound.context.state : 'none',
        sampleRate: sound.context ? sound.context.sampleRate : 0,
        framesRendered: sound.framesRendered,
        peak: sound.peak,
      };
    },
    // Where the shown widget of that name is, in CSS pixels from the canvas's top left.
    widgetRect: function (name) {
      if (!Module.calledRun || !Module._plinkwell_widget_rect) {
        return null;
      }
      return JSON.parse(Module.ccall('plinkwell_widget_rect', 'string', ['string'], [String(name)]));
    },
  });

  const script = document.createElement('script');
  script.src = 'plinkwell.js';
  script.async = true;
  script.onerror = function () {
    fail('The game\'s files could not be downloaded. Check the connection and reload the page.');
  };
  document.body.appendChild(script);

  // The offline copy, so the game added to the home screen starts without a connection.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('plinkwell: no offline copy:', error);
      });
    });
  }
})();
