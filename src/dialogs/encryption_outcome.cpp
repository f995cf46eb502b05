// SPDX-License-Identifier: MIT
#include "dialogs/encryption_outcome.h"

namespace kestrelle::dialogs {

// Maps an age result onto the dialogs' own: success keeps the output path, a wrong passphrase
// stands apart without a reason, and the remaining outcomes share one failure that passes the
// reason on.
WorkResult toWorkResult(const age::Result& result) {
    switch (result.outcome) {
        case age::Outcome::Completed:
            return {WorkResult::Outcome::Completed, {}, result.outputPath};
        case age::Outcome::WrongPassphrase:
            return {WorkResult::Outcome::WrongPassword, {}};
        case age::Outcome::Damaged:
        case age::Outcome::Truncated:
        case age::Outcome::Failed:
            break;
    }
    return {WorkResult::Outcome::Failed, result.reason};
}

}  // namespace kestrelle::dialogs
