"""Drawing code that makes the engine's and the game's pictures."""
