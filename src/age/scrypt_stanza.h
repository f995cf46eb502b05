// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include "age/age_files.h"
#include "age/header.h"
#include "age/secure_bytes.h"

namespace kestrelle::age {

// The file key wrapped for a passphrase: "-> scrypt <salt> <work factor>" over the key sealed
// with the key that scrypt derives from the passphrase and a fresh salt.
Stanza wrapFileKey(const SecureBytes& fileKey, const SecureBytes& passphrase, int workFactor);
// A stanza of the shape wrapFileKey gives for the work factor, with a zero salt and body: its
// text is exactly as long, known before scrypt has run.
Stanza scryptStanzaShape(int workFactor);

// The file key from a header whose one stanza is a scrypt stanza. Everything that can be checked
// without the passphrase is checked before scrypt runs, the work factor against maxWorkFactor
// first of all: AgeError Damaged. A passphrase that does not open the stanza: WrongPassphrase.
SecureBytes unwrapFileKey(const Header& header, const SecureBytes& passphrase, int maxWorkFactor);

}  // namespace kestrelle::age
