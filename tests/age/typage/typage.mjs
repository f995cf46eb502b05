// SPDX-License-Identifier: MIT
// Drives typage, the TypeScript age (npm package age-encryption), for the interoperability
// tests. The first argument is the node_modules folder the tests installed it into.
//   node typage.mjs MODULES keygen OUT                  a new post-quantum identity into OUT
//   node typage.mjs MODULES recipient IDENTITY          prints the identity file's recipient
//   node typage.mjs MODULES encrypt RECIPIENT IN OUT [armor]
//   node typage.mjs MODULES decrypt IDENTITY IN OUT     an armored file is taken too
import { readFile, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [modules, command, ...rest] = process.argv.slice(2);
const age = await import(pathToFileURL(createRequire(join(modules, "/")).resolve("age-encryption")));

const identityIn = async (path) => (await readFile(path, "utf8")).trim();

switch (command) {
    case "keygen":
        await writeFile(rest[0], (await age.generateHybridIdentity()) + "\n", { mode: 0o600 });
        break;
    case "recipient":
        console.log(await age.identityToRecipient(await identityIn(rest[0])));
        break;
    case "encrypt": {
        const [recipient, input, output, armor] = rest;
        const encrypter = new age.Encrypter();
        encrypter.addRecipient(recipient);
        const file = await encrypter.encrypt(await readFile(input));
        await writeFile(output, armor === "armor" ? age.armor.encode(file) : file);
        break;
    }
    case "decrypt": {
        const [identity, input, output] = rest;
        const decrypter = new age.Decrypter();
        decrypter.addIdentity(await identityIn(identity));
        let file = await readFile(input);
        if (file.subarray(0, 10).toString() === "-----BEGIN") file = age.armor.decode(file.toString());
        await writeFile(output, await decrypter.decrypt(file));
        break;
    }
    default:
        console.error(`typage.mjs: no command ${command}`);
        process.exit(2);
}
