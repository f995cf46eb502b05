// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// What kestrelle-cli tells the user about encrypting and decrypting, in the dialogs' words.
namespace kestrelle::age::messages {

// Fixed texts that report the outcome of encrypting, decrypting and making an identity file, as
// string views over literals that last for the whole run.
inline constexpr std::string_view kEncryptionComplete = "Encryption Complete!";
inline constexpr std::string_view kDecryptionComplete = "Decryption Complete!";

// The pieces join into one string, so the space that ends each piece but the last keeps two words
// apart.
inline constexpr std::string_view kEncryptFailure =
    "An error was encountered while attempting to Encrypt the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.";
inline constexpr std::string_view kDecryptFailure =
    "An error was encountered while attempting to Decrypt the file.  Ensure it is a whole (.AGE) "
    "file encrypted with a Passphrase and is currently not in use by another program.";

// After the reason a key given cannot be used: the failure texts above speak of the file.
inline constexpr std::string_view kIdentityRefused =
    "The file was not Decrypted: an identity file given with -i cannot be used.";
inline constexpr std::string_view kRecipientRefused =
    "The file was not Encrypted: a recipient given with -r or -R cannot be used.";
inline constexpr std::string_view kIdentityFileRefused = "The identity file cannot be used.";

// Blames what the user typed, where kDecryptFailure speaks of the file and its use by another
// program.
inline constexpr std::string_view kPassphraseIncorrect = "Passphrase Incorrect!";
inline constexpr std::string_view kNoIdentityMatches = "No Identity Matches!";
inline constexpr std::string_view kIdentityComplete = "Identity Created!";
inline constexpr std::string_view kKeygenFailure =
    "An error was encountered while attempting to make the identity file.";
inline constexpr std::string_view kNoPassphrase = "No Passphrase Entered!";
inline constexpr std::string_view kPassphrasesDiffer = "The two Passphrases are not the same.";

}  // namespace kestrelle::age::messages
