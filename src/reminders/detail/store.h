// save_reminders with the file-replacement options exposed and the replacement outcome
// told, for the reminder pass (which must know whether the fired log reached the file),
// the benchmarks and the tests.
#pragma once

#include "files/save_result.h"
#include "reminders/store.h"

namespace tolvane::reminders::detail {

using files::SaveResult;
SaveResult save_reminders_with(Reminders& reminders, Data data,
                               const files::ReplaceOptions& options);

}  // namespace tolvane::reminders::detail
