/*
 * Builds price data in memory, writes it as files to a temporary folder and loads them back
 * through TAutoKurser, so a test gets prices that have been through the file format. All of this
 * happens in the constructor; afterwards a test reads from `prices`.
 */
#pragma once
// A small generated price database in a temporary folder: one share with two
// prices, one share without prices, one bond and one currency.

#include "kursvang/model/auto_kurser.h"
#include "kursvang/tools/price_files.h"

#include <QTemporaryDir>
#include <memory>

namespace kursvang::test {

struct PriceFixture {
    PriceFixture() {
        tools::PriceDatabase db;
        tools::PriceSecurity aktie;
        aktie.Isin = "DK0000000015";
        aktie.Navn = "Kursvang Bank";
        aktie.Kurser[75] = 123.45; // March 2016
        aktie.Kurser[85] = 130;    // January 2017
        db.Aktier.push_back(aktie);
        tools::PriceSecurity tom;
        tom.Isin = "DK0000000023";
        tom.Navn = "Uden kurser";
        tom.Noteret = 0;
        db.Aktier.push_back(tom);
        tools::PriceSecurity obl;
        obl.Isin = "DK0009000001";
        obl.Navn = "Stat 4,25 2020";
        obl.Termin = "01/07";
        obl.Tilskriv = 2;
        obl.RenteSats = 4.25;
        obl.Noteret = 2;
        obl.InvBevis = 2;
        obl.Pgf19 = 1;
        // Index 75 is March 2016 and 85 is January 2017, one step a month, so 80 is August 2016.
        obl.Kurser[80] = 101.5;
        db.Obligationer.push_back(obl);
        tools::PriceCurrency eur;
        eur.Kode = "EUR";
        eur.Navn = "Euro";
        eur.Kurser[0] = 745.5;
        eur.Kurser[50] = 743.6;
        db.Valutaer.push_back(eur);
        tools::WritePriceDatabase(db, dir.path().toStdString());
        prices = std::make_unique<TAutoKurser>(dir.path().toStdString());
        prices->LoadPrices();
    }
    // Declared before `prices`, so the folder, which is deleted along with `dir`, outlives the
    // object that loaded from it.
    QTemporaryDir dir;
    std::unique_ptr<TAutoKurser> prices;
};

} // namespace kursvang::test
