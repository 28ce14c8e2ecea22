package com.tavo.didozi;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, which owns the surface, the GL context and the input, and runs
 * the game's SDL_main from libmain.so on its own thread.
 */
public class DidoziActivity extends SDLActivity {
    /** The C++ runtime first, then SDL, then the game, which links against both. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    /** The game's own main: the app includes no SDL header, so nothing renames it SDL_main. */
    @Override
    protected String getMainFunction() {
        return "main";
    }

    /** The game is run from its launcher with no command line: the defaults are the phone's. */
    @Override
    protected String[] getArguments() {
        return new String[0];
    }
}
