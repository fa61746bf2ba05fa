// Validates a glTF file with the Khronos glTF validator and prints its numbers of errors,
// warnings, infos and hints on one line, then each error and warning.
// usage: node gltf_validate.js VALIDATOR_MODULE_FOLDER FILE
const fs = require("fs");
const validator = require(process.argv[2]);
validator.validateBytes(new Uint8Array(fs.readFileSync(process.argv[3])))
    .then((report) => {
        const i = report.issues;
        console.log(`errors=${i.numErrors} warnings=${i.numWarnings} infos=${i.numInfos} ` +
                    `hints=${i.numHints}`);
        for (const m of i.messages) {
            if (m.severity <= 1) console.log(`${m.code} ${m.pointer || ""}: ${m.message}`);
        }
    })
    .catch((error) => {
        console.log(`failed: ${error}`);
        process.exit(2);
    });
