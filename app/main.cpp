#include "app/AudioInputMonitorApplication.h"

START_JUCE_APPLICATION (AudioInputMonitorApplication)
