// The customer file: what its customer block is, and the customer read from
// it. Rules: the examination and the read agree (no block: no customer; a
// refused block: the read refuses it too), a customer read takes the file's
// version as one the program reads, and a file the read refuses is refused
// with a Danish text of this program, never with the reader's own.

#include "fuzz_support.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/model/frr_basis.h"
#include "private_data_classes.h"

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RegisterPrivateDataClasses();
    const std::string file = WriteInput(Text(data, size), "12345.6D1");
    AnlaegBlockInfo info;
    bool examined = true;
    try {
        info = ExamineAnlaegBlock(file);
    } catch (const std::exception&) {
        examined = false;
    }
    std::unique_ptr<TKunde> kunde;
    bool refused = false;
    try {
        kunde = LoadAnlaegData(file);
    } catch (const EAnlaegBlockRefused&) {
        refused = true;
    } catch (const ESDDamagedFile& e) {
        // A damaged block is no customer, and the user reads what was damaged.
        Require(dynamic_cast<const EIkkeKundeFil*>(&e) != nullptr ||
                    (dynamic_cast<const EBeskadigetKundeFil*>(&e) != nullptr &&
                     std::string(e.what()).rfind("Filen 12345.6D1 er beskadiget: ", 0) == 0),
                std::string("a damaged file was refused with the reader's own text: ") + e.what());
        Require(info.status != AnlaegBlockStatus::Refused, "a refused block read as damaged");
        return 0;
    } catch (const std::exception& e) {
        Broken(std::string("a damaged file was refused with the reader's own text: ") + e.what());
    }
    if (!examined) {
        return 0;
    }
    switch (info.status) {
    case AnlaegBlockStatus::Absent:
        Require(!refused && kunde == nullptr, "a file without a customer block gave a customer");
        break;
    case AnlaegBlockStatus::Refused:
        Require(refused, "a refused customer block was read");
        break;
    case AnlaegBlockStatus::Present:
        Require(!refused && kunde != nullptr, "a customer block that is there read as none");
        Require(AnlaegFilVersion() == info.version, "the customer was read by another version than stored");
        break;
    }
    return 0;
}
