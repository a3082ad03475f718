#pragma once

// Tests of the 3D export with the recording engine in place of a real one, loaded once for
// the suite and released after it.

#include <PlotWerk/SoPlotWerk.h>
#include <Tessara/misc/SoLibPdf.h>
#include <Tessara/misc/SoPreferences.h>
#include <gtest/gtest.h>

class RecordingEngineSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SoPlotWerk::init();
        SoPreferences::setValue("VXN_U3D_ENGINE", RECORDING_ENGINE);
    }
    static void TearDownTestSuite() {
        SoLibPdf::release();
        SoPlotWerk::finish();
    }
};
