// SPDX-License-Identifier: GPL-3.0-or-later
// ---- Tones: a square wave at a moderate level, once the browser allows sound ----

const kLevel = 3000 / 32768;  // the same peak as the other hosts' speaker
let audio = null;
let gain = null;
let oscillator = null;
let silentTimer = 0;

// Opens the audio output at the first key or tap (browsers allow sound
// only after one); before it the game is silent, its timing unchanged.
function startAudio() {
  if (audio || typeof AudioContext === 'undefined') return;
  try {
    audio = new AudioContext();
    gain = audio.createGain();
    gain.gain.value = 0;
    gain.connect(audio.destination);
  } catch (e) {
    audio = null;
  }
}

// Sounds a square wave of hz, or silence for 0 (see sw_js_tone).
function tone(hz) {
  if (testing) sw.test.tones.push(hz);
  if (!audio) return;
  const t = audio.currentTime;
  clearTimeout(silentTimer);
  if (hz > 0) {
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    if (!oscillator) {
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.setValueAtTime(hz, t);
      oscillator.connect(gain);
      oscillator.start(t);
      if (testing) sw.test.wave = { type: oscillator.type, level: kLevel };
    }
    oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.setValueAtTime(kLevel, t);
    return;
  }
  gain.gain.setValueAtTime(0, t);
  // After a while of silence the output rests, so an idle page costs nothing.
  silentTimer = setTimeout(() => {
    if (oscillator) oscillator.stop();
    oscillator = null;
    audio.suspend().catch(() => {});
  }, 3000);
}

