#pragma once
// Every action: include this to run actions on nodes.

#include "time/Action.h"
#include "time/ActionInstant.h"
#include "time/ActionInterval.h"
#include "time/AppearanceActions.h"
#include "time/CompositeActions.h"
#include "time/EaseActions.h"
#include "time/MoveActions.h"
#include "time/TransformActions.h"
