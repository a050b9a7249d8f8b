// Global allocation operators of the game program.
