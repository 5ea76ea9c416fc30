// Input injection.
#pragma once

