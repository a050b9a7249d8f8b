// Test entry point of the systems object: a stand-in put where the executors and the shell reach it.
#pragma once

class shSystems;

// Null: none.
void shSystemsPS2_SetInstance(shSystems* systems);
