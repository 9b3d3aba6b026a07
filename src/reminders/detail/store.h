// save_reminders with the file-replacement options exposed and the replacement outcome
// told, for the reminder pass (which must know whether the fired log reached the file),
// the benchmarks and the tests.
#pragma once

#include "reminders/store.h"
#include "store/save_result.h"

namespace tolvane::reminders::detail {

using store::SaveResult;
SaveResult save_reminders_with(Reminders& reminders, Data data,
                               const store::ReplaceOptions& options);

}  // namespace tolvane::reminders::detail
