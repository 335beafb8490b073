// The speaker through SDL2 audio (placeholder).
