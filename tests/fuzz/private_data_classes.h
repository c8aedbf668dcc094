#pragma once
// The private-data classes as the program registers them at start-up: the
// transfer blocks, the customer block and the model's customer classes.

#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/model/kunde.h"

namespace kursvang::fuzz {

inline void RegisterPrivateDataClasses() {
    static const bool done = [] {
        CreatePrvdLoadList();
        TPrvdObjLoad::Register(std::make_unique<TASObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAPObjLoad>());
        TPrvdObjLoad::Register(std::make_unique<TAnlaegObjLoad>());
        SetKundeFilProgramId("Kursvang");
        RegisterKundeClasses();
        RegisterKundeListClasses();
        return true;
    }();
    (void)done;
}

} // namespace kursvang::fuzz
