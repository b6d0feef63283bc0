#pragma once
// Enumerations whose value names are also text declare their values once, as
// a list X(name, value); the enumeration and its name table are both made
// from that list, so a name can never drift from its value.
#define GAME_ENUM_VALUE(name, value) name = value,
