// The client's own font set: the font files it draws with and the names it knows them by.
//
// Faces are looked up in a fontconfig configuration of the client's, never in the machine's whole
// font list, so that other installed fonts change no pixel. The configuration is "fonts.conf" in
// the folder of the running program (else beside this library): it names the font files of the
// set and aliases the face names the views ask for ("宋体", "Tahoma", "Times New Roman", ...) to
// the set's families. Without the file, or with one fontconfig cannot read, the machine's own
// configuration serves, and one debug line says so.
#pragma once

#include <string>
#include <vector>

namespace plat {

// One face of a font file, as a font draws with it.
struct FaceFile {
    std::string path;
    int index = 0;            // face index within the file (collections hold several)
    std::string family;       // the family name the set knows it by
    bool synthBold = false;   // the configuration asks for it to be emboldened
    bool synthItalic = false; // the configuration asks for it to be slanted
};

struct FaceRequest {
    bool bold = false;
    bool italic = false;
    bool mono = false; // fixed pitch asked for
};

// The faces of the set a font of this face name draws with, best first, one face of each family:
// the face the set answers for the name (its own family or the one its aliases give), then the
// set's generic faces, each only where it adds characters the ones before it lack. Empty only
// when the set has no font.
std::vector<FaceFile> ResolveFontFaces(const std::string& face, const FaceRequest& req);

// Uses the set that this configuration file describes from now on; an empty path goes back to
// "fonts.conf" beside the program. Fonts made before keep their faces. For tests.
void SetFontSetFile(const std::string& path);
// Counts the changes of the set, so that caches of resolved fonts know when to start again.
unsigned FontSetGeneration();

} // namespace plat
