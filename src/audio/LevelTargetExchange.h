#pragma once

#include "audio/LevelTargets.h"
#include "audio/SnapshotExchange.h"

/** The level words the audio callback may raise, republished before any meter dies. */
using LevelTargetExchange = SnapshotExchange<LevelTargets>;
