// OLE Automation dates and strings.
#pragma once

